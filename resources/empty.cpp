// Keeps the resource library buildable before any resource exists.

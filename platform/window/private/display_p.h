#pragma once
// The display the toolkit opened, for the window layer's own requests to it.

struct xcb_connection_t;

// The toolkit's connection to the X server, or nullptr where the toolkit
// shows its windows elsewhere (Wayland, offscreen).
xcb_connection_t* ToolkitXConnection();

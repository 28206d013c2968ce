#pragma once
// For the application's start-up (components) and the canvases: memory for
// the first drawing surfaces, made ready ahead of time.
//
// On a virtual machine the first write to each fresh page of a process costs
// several microseconds even when the page is already mapped (about 2 ms for
// a 750 x 550 surface), and a program's first surfaces are touched on its
// way to the first picture. So the pages can be written once on a thread of
// their own while the program connects to the display, and the surfaces made
// after that take them. What is still unused when the start gate opens (the
// first window has been painted) goes back to the system.
//
//   WarmUpSurfaceMemory(3 << 20);                  // early, before the toolkit starts
//   void* pixels = TakeWarmSurfaceMemory(length);  // nullptr: map pages of your own

#include <cstddef>

// Starts warming `bytes` of memory on a thread of its own; at most once.
void WarmUpSurfaceMemory(std::size_t bytes);
// `length` bytes of warmed memory, page-aligned, to be released with munmap
// (whole pages); nullptr when the warm-up has not finished, has been released,
// or has not that much left.
void* TakeWarmSurfaceMemory(std::size_t length);

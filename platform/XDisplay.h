#pragma once
// The X display that DISPLAY names, asked before the application object is
// made: Qt's xcb platform cannot be made without it, and ends the process.

namespace XDisplay {

// Whether a connection to the X server that DISPLAY names opens: false
// without DISPLAY, and where its server is gone (an ended ssh forwarding).
bool opens();

}

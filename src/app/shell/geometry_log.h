#pragma once

// A debug switch for scripts that drive the program from outside, since an X server without a
// window manager gives them no other way to find a button: with LANTERNQUILL_LOG_GEOMETRY=1 in
// the environment, every dialog, sheet or page that has come to rest writes one line per
// labelled button to the standard output, in logical screen pixels:
//   geometry: button "同意" x=733 y=465 w=100 h=44
void installGeometryLogWhenAsked();

#pragma once
// How the desktop knows the program: its name and version, the desktop entry it belongs to and
// the icon that every one of its windows shows.

// Name and version; needs no application object.
void SetApplicationIdentity();
// The desktop entry and the icon of every window; after the window's application is made.
void SetDesktopIdentity();

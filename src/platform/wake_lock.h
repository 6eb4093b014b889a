#pragma once
// Keeps the display awake for the whole run (switched on once, never off).

// Returns true when the lock is held. On Linux this asks the freedesktop screensaver service on
// the session bus; without a session bus it writes one log line and returns false.
bool uvimknySvitlo();

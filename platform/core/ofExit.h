#pragma once
// Asking the frame loop to end the run.
//
// ofExit only records the request and returns; the frame loop finishes the
// frame it is in, ends the run and returns the recorded status from ofRunApp.
// Code that must end the process at once calls the C library's exit itself.
// All functions may be called from any thread.

/// Records a request to end the run with `status`. A later call replaces the
/// status of an earlier one.
void ofExit(int status = 0);
/// Whether ofExit was called since the start (or since ofClearExitRequest).
bool ofExitRequested();
/// The status of the latest ofExit call; 0 when there was none.
int ofGetExitStatus();
/// Forgets a recorded request, for a frame loop that starts a new run in the
/// same process.
void ofClearExitRequest();

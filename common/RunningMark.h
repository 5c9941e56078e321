// A mark that a program of the client runs (the window, kavos, kavosw, the emulator), for the
// Windows installer: before it replaces the program's files it asks for them to be closed, or,
// when silent, waits for them (a running program's files cannot be replaced, and a
// half-replaced program would not start).
#pragma once

namespace kavos {

// On Windows a named mutex (KAVOS_RUNNING_MARK), held until the process ends: in the global
// namespace, seen from every user's session, and in the session's own where the system does not
// let the program create the global one. Every program opens the same one, so it stands while
// any of them runs. Elsewhere nothing: a package manager replaces a running program's files
// safely.
void MarkProgramRunning();

}  // namespace kavos

// The rule of Interrupt.h, which the handlers of every platform (InterruptPosix.cpp,
// InterruptWindows.cpp) apply: an interrupt is noted while an operation runs, and ends the
// program at once otherwise. Whether one runs and what was noted are one atomic word, so an
// interrupt is either noted before the operation's end (and its caller sees it) or finds none
// running; a lock-free atomic is safe in a POSIX signal handler.
#pragma once

namespace kavos::console {

// Notes the interrupt (the signal it stands for, and its name for the stop message) and
// returns true while interrupts are deferred; returns false, noting nothing, when they are
// not and the caller must end the program now.
bool NoteIfDeferred(int signal, const char* name);

}  // namespace kavos::console

#pragma once
// A progress line left open on standard output (written without its line
// end): whoever writes a line of its own next ends the open line first, so
// that warnings and errors never land in the middle of it.

// Standard output now ends in an unfinished line.
void note_open_line();

// Writes the pending line end, if a line is open, and flushes.
void end_open_line();

// Whether a line is still open, so that a writer may go on with it.
bool open_line_pending();

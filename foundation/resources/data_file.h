// The data-file layer: every data file of the game (XML configuration, particle files, the puzzle
// cache, and through coded_data_source also the images, fonts, sounds and music the platform
// loads) is opened, read and written here.
//
// Files go through the archive reader (platform/PakInterface.h), or through plain file streams
// when it is switched off. On top of that lies the game's byte coding: while coding_flag is 0, each
// byte read through the archive reader has coding_shift subtracted (modulo 256) and each byte
// written has it added, so a file written and read back with the flag clear comes back unchanged.
// The coding only obscures the files; it protects nothing. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/files/PakInterface.h"

// An open file: archive entry and read position, or a stream on disk.
using data_file = Sexy::PakFile;

// The one-byte shift of coded files.
constexpr uint8_t coding_shift = 0x4B;

// 0: files are coded (the state at start); any other value: plain.
extern uint8_t coding_flag;
uint8_t get_coding_flag();
void set_coding_flag(uint8_t flag);

// The process's archive reader, or null when it is switched off.
Sexy::PakInterface* get_pak_interface();

// Opens a file ("rb" reads, "wb" writes a file on disk); null when it cannot be opened.
data_file* data_file_open(const char* name, const char* mode);
// Closes and frees the record; 0 on success. Null does nothing and fails.
int data_file_close(data_file* file);
// Reads count elements of size bytes; returns the whole elements read, decoded while the flag is
// clear and the archive reader is on.
size_t data_file_read(void* buffer, size_t size, size_t count, data_file* file);
// Writes count elements of size bytes, encoded while the flag is clear (the caller's buffer stays
// as it is); returns the elements written, 0 for an archive entry.
size_t data_file_write(const void* buffer, size_t size, size_t count, data_file* file);
// Moves the read position; origin 0 start, 1 current, 2 end. 0 on success.
int data_file_seek(data_file* file, long offset, int origin);
// The read position; -1 on failure.
long data_file_tell(data_file* file);

// Saving without ever leaving half a file: data_file_open_save opens a temporary file beside
// `name` (null when it cannot be created); the caller writes it with data_file_write and hands it
// to data_file_finish_save, which, when `complete` is true, flushes it to the disk and renames it
// over `name`. On any failure, or with complete false, the temporary file is removed and `name`
// keeps its old contents. Returns whether `name` now holds what was written.
data_file* data_file_open_save(const char* name);
bool data_file_finish_save(data_file* file, const char* name, bool complete);

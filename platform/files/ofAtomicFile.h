#pragma once
// Whole-file writes that never leave a truncated or half-written target.

#include <string>

/// Writes `contents` to `absolutePath` as a whole: the bytes go to a temporary
/// file in the same folder and are flushed to disk, the temporary file is
/// renamed over the target, and the folders are flushed (the target's, and the
/// parent of each folder the write created), so that a write reported done
/// survives a power cut. On any failure the temporary file is removed, one
/// error line is logged (module "ofWriteFileAtomically") and false is returned;
/// the previous file (if any) is left untouched, unless only a folder flush
/// failed: the new contents are then in place but may not last. Never throws.
///
/// A relative path is resolved into the data folder (`ofToDataPath`). Missing
/// folders on the way are created. A replaced file keeps its permissions; a link
/// is written through, so the file it names is replaced and the link stays.
/// Fails when the target exists and is not a regular file. Any thread; two
/// writers of the same target at once leave one of the two contents whole.
bool ofWriteFileAtomically(const std::string& absolutePath, const std::string& contents);

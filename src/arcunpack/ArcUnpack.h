#pragma once
// The exports of libArcUnpack.so. The program loads the library by name for
// each archive and looks these up; both sides are built from this checkout.
//
// UnZip: the archive path and the target folder are length-prefixed strings
// (a length byte, then that many Windows-1251 characters). Every entry is
// extracted into the target folder; with KeepFolders 0 the files are moved
// up out of their folders and the emptied folders removed; with
// DeleteArchive set the archive is deleted once every entry was extracted.
// An archive that did not come out whole is kept; ArcUnpackLastResult says
// why.
//
// ArcUnpackSetHooks (optional): the caller's message pump, called while an
// entry is extracted; the state of a key by virtual-key code (non-zero while
// held; Esc, 27, aborts); a millisecond tick count. Any may be null.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*ArcUnpackPumpFn)(void);
typedef int (*ArcUnpackKeyDownFn)(int vk);
typedef uint32_t (*ArcUnpackTicksFn)(void);

void UnZip(const unsigned char* archivePath, const unsigned char* targetFolder, unsigned char keepFolders,
           unsigned char deleteArchive);
void ArcUnpackSetHooks(ArcUnpackPumpFn pump, ArcUnpackKeyDownFn keyDown, ArcUnpackTicksFn ticks);
// ArcUnpackLastResult (optional): 0 when the last UnZip extracted every
// entry, else the code of its first failure (the codes of ZipTypes.h:
// -1 bad CRC, -15 data inside another entry's, -16 over the output bound
// …); entry (256 bytes, when given) gets the entry or archive it concerned
// as a length-prefixed Windows-1251 string.
int ArcUnpackLastResult(unsigned char* entry);
// ArcUnpackSetLimit (optional): the most bytes one archive may write; 0
// restores the default of 1 GB. Never more than the target's free space.
void ArcUnpackSetLimit(int64_t bytes);

#ifdef __cplusplus
}

#include <string>

namespace arcunpack {

// UnZip on plain strings; true when every entry was extracted (and, with
// keepFolders off, moved up).
bool UnZipFolder(const std::string& archive, const std::string& target, bool keepFolders, bool deleteArchive);
// Moves a file to another path of the same folder tree, replacing a file
// there; nothing when the source is no file. False when it cannot be moved.
bool MoveFileUp(const std::string& from, const std::string& to);

}  // namespace arcunpack
#endif

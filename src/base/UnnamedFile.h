#pragma once
// A file written whole before it has a name: an unnamed file of its folder
// (O_TMPFILE) takes the bytes and is synced, then a link gives it its name,
// so that a reader of the folder never sees it half written, nor under a
// temporary name while it is written.
#include <QByteArray>
#include <cstddef>

namespace lmw {

// All n bytes written to fd, an interrupted write taken up again; false
// (errno kept) on failure.
bool writeAllTo(int fd, const char* p, size_t n);

// An unnamed file of the folder dir, open for writing: its descriptor, or
// -1 with errno kept (noUnnamedFiles(errno): the file system has none).
int openUnnamedIn(const QByteArray& dir);
bool noUnnamedFiles(int code);

// Gives the unnamed file of fd the name: 0, or the errno of the link
// (EEXIST: a file of that name is there); kNoProcLink where the system has
// no /proc to link it by, and another way must do.
constexpr int kNoProcLink = -1;
int linkUnnamedAs(int fd, const QByteArray& name);

}  // namespace lmw

#pragma once
// Certificates and covers of a cash-mode invoice's lines: the pictures that
// the lines' name_fs fields name in the database's "Sert" folder, printed
// one a page in one two-sided job, or as covers of a fixed size, as many
// copies as the line's quantity. (The price-tag list items of the lines
// menu are the sales invoice's own.)
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace lmw {

class TNakl;

// Every picture of the lines' certificates in print order: a name is taken
// once; a folder gives its "*.bmp" files.
QStringList NalSertFiles(const TNakl& nk);
// The question, then one job; the pages printed.
int MenuPrintSert(const TNakl& nk);

struct NalCover {
  QString file;
  int copies = 0;
};
// The existing picture files the lines name, with the whole part of the
// line's quantity as copies.
std::vector<NalCover> NalCoverFiles(const TNakl& nk);
// The size of a cover in printer pixels: WAlbom x HAlbom mm when set, else
// the picture's own size at the printer's resolution.
QSize NalCoverSize(QSize picture, double ppiX, double ppiY, double screenX, double screenY);
// The question, then one job per cover; the jobs printed.
int MenuPrintSert2(const TNakl& nk);

}  // namespace lmw

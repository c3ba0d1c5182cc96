#pragma once
// Pieces the ODF writers (spreadsheet and text document) share.
#include <pugixml.hpp>

#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/office/Zip.h"

namespace lmw::office::odf {

// The root element of an ODF part with the namespaces our writers use.
pugi::xml_node documentRoot(pugi::xml_document& doc, const char* name);
// Appends text as one or more <text:p> children: runs of blanks become
// <text:s/>, tabs <text:tab/>, line ends start a new paragraph.
void appendParagraphs(pugi::xml_node parent, const QString& text, const char* styleName = nullptr);
void appendSpans(pugi::xml_node p, const QString& text);
QByteArray toBytes(const pugi::xml_document& doc);
// The package around the parts: mimetype first and uncompressed, manifest.
void writePackage(const QString& path, const char* mimeType, const QByteArray& content, const QByteArray& styles);
QString rgbHex(uint32_t rgb);  // "#rrggbb"
QString number(double v);      // shortest text that reads back as the same double

}  // namespace lmw::office::odf

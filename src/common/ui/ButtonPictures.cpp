#include "common/ui/ButtonPictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <map>

namespace lmw {

namespace {

struct PictureNames {
  const char* theme;
  QStyle::StandardPixmap standard;
};

PictureNames names(ButtonPicture p) {
  switch (p) {
    case ButtonPicture::Save: return {"document-save", QStyle::SP_DialogSaveButton};
    case ButtonPicture::Open: return {"document-open", QStyle::SP_DialogOpenButton};
    case ButtonPicture::Edit: return {"document-edit", QStyle::SP_FileDialogDetailedView};
    case ButtonPicture::Send: return {"mail-send", QStyle::SP_ArrowRight};
    case ButtonPicture::Sort: return {"view-sort-ascending", QStyle::SP_ArrowDown};
    case ButtonPicture::Server: return {"network-server", QStyle::SP_DriveNetIcon};
  }
  return {"", QStyle::SP_CustomBase};
}

}  // namespace

QIcon ButtonPictureIcon(ButtonPicture p) {
  // A picture is made once for the style and theme in use (the style makes
  // each of its pictures in every size, at every window's opening before):
  // made again when either changes.
  struct Made {
    const QStyle* style = nullptr;
    QString styleName, theme;
    std::map<ButtonPicture, QIcon> icons;
  };
  static Made made;
  const QStyle* style = QApplication::style();
  // The name too: a new style can be made where a freed one was.
  const QString styleName = style->name(), theme = QIcon::themeName();
  if (made.style != style || made.styleName != styleName || made.theme != theme) made = {style, styleName, theme, {}};
  if (const auto it = made.icons.find(p); it != made.icons.end()) return it->second;
  const PictureNames n = names(p);
  QIcon icon = QIcon::fromTheme(QLatin1String(n.theme));
  if (icon.isNull() && n.standard != QStyle::SP_CustomBase) icon = style->standardIcon(n.standard);
  made.icons.emplace(p, icon);
  return icon;
}

void SetButtonPicture(QAbstractButton* b, ButtonPicture p, const QString& caption) {
  const QIcon icon = ButtonPictureIcon(p);
  b->setIcon(icon);
  if (icon.isNull()) b->setText(caption);
  if (b->toolTip().isEmpty()) b->setToolTip(caption);
}

}  // namespace lmw

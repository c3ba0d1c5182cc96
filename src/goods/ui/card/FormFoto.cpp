/*
 * Shows the photograph of one goods item and lets the operator replace it. Picture keeps the
 * encoded bytes of the image file, and every drawing decodes them again, so repeated resizing
 * loses no quality and saving passes on the chosen file's own bytes. Loading changes only memory
 * and raises FlagLoad; a successful save lowers it, and closing asks for confirmation while it is
 * raised.
 */
#include "goods/ui/card/FormFoto.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "goods/info/FotoTov.h"

namespace lmw::goods {

namespace {

void showError(const QString& text) { ShowMessage({QStringLiteral("Ошибка"), text, MsgIcon::Error}); }

}  // namespace

TFormFoto::TFormFoto(int32_t code, const QString& name, QWidget* parent) : TFormFundament(parent), Code(code) {
  setObjectName(QStringLiteral("FormFoto"));
  setWindowTitle(QStringLiteral("Фотография товара"));
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  LabName = new QLabel(QStringLiteral("[") + QString::number(code) + QStringLiteral("] ") + name);
  ButLoad = new QPushButton(QStringLiteral("Загрузить"));
  ButSave = new QPushButton(QStringLiteral("Сохранить"));
  ButSave->setEnabled(false);
  bar->addWidget(LabName, 1);
  bar->addWidget(ButLoad);
  bar->addWidget(ButSave);
  top->addLayout(bar);
  Img = new QLabel(QStringLiteral("Фотография отсутствует"));
  Img->setObjectName(QStringLiteral("Img"));
  Img->setAlignment(Qt::AlignCenter);
  Img->setMinimumSize(320, 240);
  top->addWidget(Img, 1);
  connect(ButLoad, &QPushButton::clicked, this, [this] { ButLoadClick(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  FlagLoad = false;
  QFile f(FotoPath(code));
  // A file that is absent or cannot be opened leaves Picture empty, which showPicture turns into
  // the placeholder text.
  if (f.exists() && f.open(QIODevice::ReadOnly)) Picture = f.readAll();
  showPicture();
  FormCreate();
}

void TFormFoto::showPicture() {
  QPixmap p;
  if (Picture.isEmpty() || !p.loadFromData(Picture)) {
    Img->setPixmap(QPixmap());
    Img->setText(QStringLiteral("Фотография отсутствует"));
    return;
  }
  // Fits the image inside the label by the tighter side: 800x400 in a 320x240 label scales by 0.4
  // to 320x160.
  Img->setPixmap(p.scaled(Img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFormFoto::resizeEvent(QResizeEvent* e) {
  TFormFundament::resizeEvent(e);
  showPicture();
}

void TFormFoto::ButLoadClick() {
  const QString file = AskOpenFileName(this, QStringLiteral("Выбор фотографии"), QString(),
                                       QStringLiteral("Рисунки (*.jpg *.jpeg *.png *.bmp *.gif)"));
  if (file.isEmpty()) return;
  QFile f(file);
  QPixmap p;
  if (!f.open(QIODevice::ReadOnly)) {
    showError(QStringLiteral("Не удалось открыть файл ") + file);
    return;
  }
  const QByteArray bytes = f.readAll();
  // The trial decoding comes before any member changes, so a file that is not an image leaves the
  // earlier picture, FlagLoad and the save button as they were.
  if (!p.loadFromData(bytes)) {
    showError(QStringLiteral("Файл ") + file + QStringLiteral(" не является рисунком"));
    return;
  }
  Picture = bytes;
  FlagLoad = true;
  ButSave->setEnabled(true);
  showPicture();
}

void TFormFoto::ButSaveClick() {
  try {
    SaveFotoFile(Code, Picture);
  } catch (const std::exception& e) {
    showError(QString::fromUtf8(e.what()));
    // Leaving here keeps FlagLoad raised and the button enabled, so the operator can try again and
    // closing still warns.
    return;
  }
  ButSave->setEnabled(false);
  FlagLoad = false;
}

void TFormFoto::closeEvent(QCloseEvent* e) {
  // Without an unsaved picture the question is skipped; any answer other than Yes keeps the window
  // open.
  if (FlagLoad &&
      ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Выйти без сохранения фотографии ?"), MsgIcon::Warning,
                   MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes) {
    e->ignore();
    return;
  }
  TFormFundament::closeEvent(e);
}

void ShowFotoTov(int32_t code, const QString& name, QWidget* owner) {
  // The folder is prepared before the window exists, since the constructor already looks for the
  // photograph and a save may follow.
  EnsureFotoDir();
  auto* w = new TFormFoto(code, name, owner ? owner : TFormFundament::MainWindow());
  w->exec();
}

}  // namespace lmw::goods

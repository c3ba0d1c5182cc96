/*
 * Edits Windows-1251 text files in a window that colours the words of the print-form language and
 * can print the file. Text comes in through readFile and leaves through writeFile; FName and
 * FModifi, shared by the menu handlers, say which file the text belongs to and whether it has
 * changed. The editor's textChanged signal sets FModifi, so code that loads or clears the text
 * resets the flag afterwards. New, Open and closing go through askSaveChanges, and printing saves
 * first because the print code reads the file by name.
 */
#include "print/ui/EditForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/text/TextConv.h"
#include "common/ui/TextViewFont.h"
#include "print/text/TextPrint.h"

namespace lmw::print {

namespace {

// The keywords of the print-form language, coloured by the editor.
const char16_t* const kWords[] = {
    u"IF", u"ЕСЛИ", u"THEN", u"ТО", u"ELSE", u"ИНАЧЕ", u"END_IF", u"КОНЕЦ_ЕСЛИ", u"FOR", u"ЦИКЛ", u"DO",
    u"ДЕЛАТЬ", u"END_FOR", u"КОНЕЦ_ЦИКЛА", u"REPEAT", u"ПОВТОРЯТЬ", u"UNTIL", u"ПОКА", u"BEGIN", u"НАЧАЛО",
    u"END", u"КОНЕЦ",
};

// Command words, coloured purple. The lookup is exact, so a word is coloured only when typed as
// listed here, capitals and underscores included.
const char16_t* const kProcs[] = {
    u"ОТКРЫТЬ", u"СЛЕД", u"ЗАКРЫТЬ", u"ОТКРЫТЬ_WORD", u"РИСУНОК", u"ПЕРО", u"ТЕКСТ", u"ТЕКСТ_В_ЯЧЕЙКУ",
    u"ПЕРЕХОД_В_КОНЕЦ", u"НОВАЯ_СТРАНИЦА", u"НОВАЯ_ТАБЛИЦА", u"КОЛОНКА_ШИРИНА", u"НОВЫЙ_АБЗАЦ",
    u"ВЫРАВНИВАНИЕ", u"ФОН", u"ПОКАЗАТЬ_WORD", u"ОТКРЫТЬ_ДОКУМЕНТ_WORD", u"ВЫРАВНИВАНИЕ_ТАБЛИЦА",
    u"ОТКРЫТЬ_EXCEL", u"EX_ТЕКСТ_В_ЯЧЕЙКУ", u"EX_КОЛОНКА_ШИРИНА", u"ПОКАЗАТЬ_EXCEL", u"ЗАКРЫТЬ_EXCEL",
    u"EX_ТАБЛИЦА", u"EX_ЯЧЕЙКА_ТЕНЬ", u"EX_ЯЧЕЙКА_ФОРМАТ", u"EX_СТРАНИЦА_РАЗМЕР", u"EX_КОЛОНТИТУЛ",
    u"EX_СТРАНИЦА_КОНЕЦ", u"EX_СТРОКА_ВЫСОТА", u"EX_ПО_ВЫСОТЕ", u"ОТКРЫТЬ_ФАЙЛ", u"ТЕКСТ_В_ФАЙЛ",
    u"ЗАКРЫТЬ_ФАЙЛ", u"ПЕЧАТЬ_ФАЙЛА", u"ОТКРЫТЬ_CALC", u"CALC_ТЕКСТ_В_ЯЧЕЙКУ", u"CALC_КОЛОНКА_ШИРИНА",
    u"ПОКАЗАТЬ_CALC", u"ЗАКРЫТЬ_CALC", u"CALC_ТАБЛИЦА", u"CALC_ЯЧЕЙКА_ТЕНЬ", u"CALC_ЯЧЕЙКА_ФОРМАТ",
    u"CALC_СТРАНИЦА_РАЗМЕР", u"CALC_КОЛОНТИТУЛ", u"CALC_СТРАНИЦА_КОНЕЦ", u"CALC_СТРОКА_ВЫСОТА",
    u"CALC_ПО_ВЫСОТЕ", u"СЖАТЬ_ДОКУМЕНТ", u"СОРТИРОВАТЬ_ДОКУМЕНТ", u"ЗАГРУЗИТЬ_СЕКЦИИ",
    u"ЗАГРУЗИТЬ_ИСХОДНЫЙ_ДОКУМЕНТ", u"ЗАГРУЗИТЬ_ИСХОДНЫЕ_ДОКУМЕНТЫ",
};

// Function words, coloured green. This list is looked up before the other two, so a word added to
// several of them takes this colour.
const char16_t* const kFuncs[] = {
    u"ABS", u"МОДУЛЬ", u"STR", u"СТРОКА", u"COS", u"EXP", u"FRAC", u"КОП", u"INT", u"РУБ", u"ROUND", u"ОКР",
    u"SIN", u"SQR", u"SQRT", u"MAX", u"МАКС", u"LEN", u"ДЛИНА_СТР", u"COPY", u"ПОДСТР", u"КОЛ_СТР", u"НАИМЕН",
    u"ПРИМЕЧ", u"КОД_Т", u"КОД_Г", u"ПОСТ", u"КОЛ", u"КМП", u"ЦЕН", u"ЦЕН_Н", u"ЗЦЕН", u"ЗЦЕН_Н", u"ДОК_НОМ",
    u"ДОК_ДЕНЬ", u"ДОК_МЕС", u"ДОК_ГОД", u"ДОК_ПОЛК", u"ДОК_СДАЛК", u"ДОК_ПОЛС", u"ДОК_СДАЛС", u"ДАТА_ТЕК",
    u"СЧЕТ_ИМЯ", u"НАИМЕН_Ф", u"АДРЕС_Ф", u"ТЕЛЕФОН_Ф", u"РС_Ф", u"БАНК_Ф", u"ГОРОД_Ф", u"КПП_Ф", u"ИНН_Ф",
    u"ОКОНХ_Ф", u"ПРИМ_1_Ф", u"ОКПО_Ф", u"ПРИМ_2_Ф", u"НАИМЕН_КЛ", u"АДРЕС_КЛ", u"ТЕЛЕФОН_КЛ", u"РС_КЛ",
    u"БАНК_КЛ", u"ГОРОД_КЛ", u"КПП_КЛ", u"ИНН_КЛ", u"ОКОНХ_КЛ", u"ПРИМ_1_КЛ", u"ОКПО_КЛ", u"ПРИМ_2_КЛ",
    u"ПРОПИСЬ", u"КОН_СТРАН", u"КРС_КЛ", u"БИК_КЛ", u"КРС_Ф", u"БИК_Ф", u"ДОК_ДЕНЬ_К", u"ДОК_МЕС_К",
    u"ДОК_ГОД_К", u"СУММА_ОПЕР", u"ДОК_ПРОЦ", u"ПРОЦ", u"ЗНАК", u"CHR", u"ТАРА_Ж", u"ТАРА1", u"ТАРА_ПЛ",
    u"ТАРА2", u"ТАРА_КГ", u"ТАРА3", u"ДАТ_РЕАЛ", u"ЦЕН_БТ", u"ОБК", u"ОБД", u"ОБКР", u"ОБДР", u"ОСТ", u"ОСТЗ",
    u"ДОК_КУРС", u"КУРС", u"ВРЕГ", u"ДАТ_СТР", u"ГРУП_КЛ", u"КОЛ_РЕЗ", u"ПРОЦ_НДС", u"ПРОЦ_АКЦ", u"Н_ТАРА",
    u"Ц_ТАРА", u"ДАТ_ПРИХ", u"ДОК_ПРОВ", u"МЕРА", u"НАИМЕН_ГТ", u"ДОК_ВРЕМЯ", u"ДОК_ОПЕР", u"ДОК_ОПЕРК",
    u"ПРОПИСЬ_РК", u"КУРС_ДАТ", u"НАЦ_ВАЛ", u"НАЦ_РУБ", u"СТРАНА_ПР", u"НОМЕР_ГТД", u"РАЗМЕР_ШРИФТА",
    u"БУМАГА_ОРИЕНТ", u"ПРИМЕЧ_ГР", u"ПРОЦ_НСП", u"ДАТ_СТР_ПЛЮС", u"ДОП_ЦЕН", u"ВЫД_НСП", u"ВЫД_НДС",
    u"ВЫД_ЦЕН", u"ОПТ", u"УЦЕН", u"ОПТ_Н", u"УЦЕН_Н", u"СЕКЦ", u"ВЕС", u"УЧ_ПОЛ", u"ТЕСТ_УП", u"СТАВКА_НДС",
    u"СТАВКА_НСП", u"СТР_МП", u"ДОК_ИНФОРМ", u"ДОК_ДОП_НОМ", u"ДОК_ПРИМ", u"ДОК_ФЛАГ_НАЛ", u"ОБЩ_НДС",
    u"ОБЩ_НСП", u"ПНОМ", u"ОКР_М", u"ФОРМАТ", u"ВН_КУРС", u"КОД_ПРОИЗВ", u"КОДПР", u"УБРАТЬ_ПРОБЕЛЫ", u"ПОЛЕ_ФАЙЛА",
    u"ПОЗИЦИЯ", u"СТР_МП_2", u"НАИМЕН_АДРЕС_КЛ", u"ГОТОВАЯ_ПРОДУКЦИЯ", u"ЦЕН_РЕАЛ", u"ЕД_ИЗМ", u"ОСТ_Н",
    u"ОСТЗ_Н", u"ОСТ_К", u"ОСТЗ_К", u"ОБК_ПРОВ", u"ОБД_ПРОВ", u"ОБКР_ПРОВ", u"ОБДР_ПРОВ", u"ДАТА_ОПЛАТЫ",
    u"СТР_МП_3", u"ДОК_СПИСОК_КОЛ", u"ДОК_СПИСОК_ИНФО", u"ДОК_ОРГ_КОД", u"СЕКЦ_Н", u"НАЦ_ГТ", u"ФЛАГ_НАЦ_ГТ",
    u"ИНН_КПП_Ф", u"ИНН_КПП_КЛ", u"ПРОПИСЬ_УКР", u"ПРОПИСЬ_РК_УКР", u"ОПЛ_НАЦ", u"ДАТ_СТР_УКР", u"ДАТ_СТР_Ц",
    u"КОД_ГР_КЛ", u"ФЛАГ_НК", u"ФЛАГ_НУЛЬ_КОЛ", u"ПЕЧАТЬ_КАЧ_УД", u"НАИМЕН_ОПТИМ", u"ДОК_ЭКСПЕДИТОР",
    u"ДОК_ЭКСПЕДИТОРК", u"РАЗМЕР", u"НАИМЕН_И_РАЗМЕР", u"ВЫБОР_СТ", u"КОДПР_И_НАИМЕН", u"ШТРИХ_КОД",
    u"СТРОКИ_РАВНЫ", u"НОВЫЙ_ТОВАР", u"НАИМЕН_И_КОДПР", u"ОБКУ", u"ОБДУ", u"КОД_ДОП_ЦЕН", u"СТР_МП_4",
    u"ДОЛГ_КЛ", u"ОБЪЕМ", u"ДНЕВНОЙ_НОМЕР", u"СОТА_КЛ", u"НОМЕР_СФ", u"ВРЕМЕННАЯ_ПАПКА",
    u"РАЗБИВКА_ПО_КУСКАМ", u"ПРИМ_КОЛ_СТР", u"ПРИМ_КОЛ", u"ПРИМ_Д", u"ПРИМ_Ш", u"ПОЛНОЕ_НАИМЕН_КЛ",
    u"ДОП_НАИМЕН_КЛ", u"ДОП_АДРЕС_КЛ", u"ДОП_БАНК_КЛ", u"ДОП_БИК_КЛ", u"ДОП_РС_КЛ", u"ДОП_КРС_КЛ",
    u"ДОП_ТЕЛЕФОН_КЛ", u"ДОП_КПП_КЛ", u"ДОП_ИНН_КЛ", u"ФЛАГ_ДОП_КОЛ", u"ТОВ_ОБЗ", u"ТОВ_ОБР",
    u"ДОК_СПИСОК_КЛ_КОД", u"ПОЛНОЕ_НАИМЕН_Ф", u"ДОП_НАИМЕН_Ф", u"ДОП_АДРЕС_Ф", u"ДОП_БАНК_Ф", u"ДОП_БИК_Ф",
    u"ДОП_РС_Ф", u"ДОП_КРС_Ф", u"ДОП_ТЕЛЕФОН_Ф", u"ДОП_КПП_Ф", u"ДОП_ИНН_Ф", u"ПРИМ_3_КЛ", u"ПОЛНЫЙ_ОБК",
    u"ПОЛНЫЙ_ОБД", u"ПОЛНЫЙ_ОБКР", u"ПОЛНЫЙ_ОБДР", u"КОЛИЧЕСТВО_НАКЛАДНЫХ", u"АРХИВНЫЙ_НОМЕР", u"ВИД_БЛАНКА",
    u"ФЛАГ_ГТ", u"ОБК_ДЕЛЬТА", u"ОБД_ДЕЛЬТА", u"ДОЛГ_КЛИЕНТА", u"ДАТА_СЕГОДНЯ", u"ДАТ_ПП", u"КОД_СТРАНЫ",
    u"КОД_ЕДИНИЦЫ", u"ИНФО_КЛ", u"ДОК_СТРОКА_ЧИСЛО", u"ИНФО_Т", u"СОРТИРОВКА", u"ОПТИМ_СТР", u"ДАТ_СТР_СИСТ",
    u"ТТ_АДРЕС", u"ТТ_КПП", u"ДОК_ТТ", u"ДОП_НАИМЕН_ПРФ", u"КОД_ДОП_Г", u"НАИМЕН_ДОП_Г", u"НАИМЕН_И_СКИДКА",
    u"ДОП_НАИМЕН_ЛИНИЯ", u"НОРМАЛЬНАЯ_ДАТА", u"ЗАМЕНА_КОДА_ПИВА", u"ДОП_СЕК", u"ТЕСТ_НОВ_СТР",
    u"ТЕСТ_ДОК_ОРГ_ТИП", u"ЗАМЕНА_КОДА_ПИВА_ПО_ОСТАТКУ", u"КОЛ_ДОКУМЕНТОВ", u"ВЕС_БРУТТО", u"ПЕРЕВОЗЧИК_ИНФО",
    u"ДОГОВОР_ИНФО",
};

// One callback shared by all editor windows. It is empty until setPrintParams installs one, so
// callers test it before the call.
std::function<void()>& printParams() {
  static std::function<void()> f;
  return f;
}

// The text to save (a name typed without an extension gets ".txt") or to
// open; empty when cancelled.
QString askFile(QWidget* owner, bool save, const QString& folder) {
  // A folder name of nothing but spaces counts as none, and the dialog then gets an empty start
  // folder.
  const QString start = folder.trimmed().isEmpty() ? QString() : folder;
  if (save) return AskSaveFileName(owner, QString(), start, QStringLiteral("*.*"), QStringLiteral("txt"));
  return AskOpenFileName(owner, QString(), start, QStringLiteral("*.*"));
}

// A word starts with a Latin letter (or one of the signs between "Z" and
// "a") or a Cyrillic letter, and goes on with those and digits.
bool wordStart(QChar c) {
  // The ranges apply to the Windows-1251 byte. 0x41 to 0x7A takes in the underscore (0x5F), which
  // keeps END_IF one word; 0xC0 and up are the letters А to я. A character that the code page
  // lacks comes back as '?' and starts no word.
  const auto b = static_cast<unsigned char>(cp::toCp1251(c));
  if (b == '?' && c != QLatin1Char('?')) return false;
  return (b >= 0x41 && b <= 0x7A) || b >= 0xC0;
}
bool wordChar(QChar c) { return wordStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); }

QFont fixedFont() { return FixedPitchFont(QStringLiteral("Fixedsys"), QFont().pointSize()); }

// The file's lines as the editor's text: the break after the last line
// makes no empty line of its own (saving writes one after every line).
QString fileText(const QByteArray& bytes) {
  // "a\r\nb\r\n" becomes "a\nb", two blocks, and writeFile turns these back into the same bytes. A
  // file with bare "\n" breaks, or with no break at its end, gets "\r\n" after every line when
  // saved.
  QString t = cp::fromCp1251(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
  return t;
}

}  // namespace

BlankHighlighter::BlankHighlighter(QTextDocument* doc) : QSyntaxHighlighter(doc) {
  for (const char16_t* w : kWords) ListW.insert(QString::fromUtf16(w));
  for (const char16_t* w : kProcs) ListP.insert(QString::fromUtf16(w));
  for (const char16_t* w : kFuncs) ListF.insert(QString::fromUtf16(w));
}

// Qt calls this for one block at a time and drops the block's earlier colours first, so returning
// at once while disabled leaves the line plain. No state is carried from one line to the next.
void BlankHighlighter::highlightBlock(const QString& text) {
  if (!enabled) return;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    if (!wordStart(text[i])) {
      ++i;
      continue;
    }
    // In "X=ABS(5)" the X is a word found in no list and "=" is skipped; the next word starts at i
    // = 2 and ends before j = 5, so the three characters of ABS turn green.
    qsizetype j = i + 1;
    while (j < n && wordChar(text[j])) ++j;
    const QString w = text.mid(i, j - i);
    QColor c;
    if (ListF.contains(w))
      c = QColor(0, 128, 0);
    else if (ListW.contains(w))
      c = QColor(0, 0, 255);
    else if (ListP.contains(w))
      c = QColor(128, 0, 128);
    // The colour is still invalid when no list holds the word, and such a word keeps the editor's
    // normal colour.
    if (c.isValid()) setFormat(static_cast<int>(i), static_cast<int>(j - i), c);
    i = j;
  }
}

void TEditForm::setPrintParams(std::function<void()> f) { printParams() = std::move(f); }

TEditForm::TEditForm(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Редактор текстов"));
  resize(684, 442);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  MainMenu1 = new QMenuBar(this);
  lay->setMenuBar(MainMenu1);
  REdit = new QPlainTextEdit(this);
  REdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  REdit->setFont(fixedFont());
  // Turns the editor's built-in context menu into a signal, which is connected below to show PMenu
  // instead.
  REdit->setContextMenuPolicy(Qt::CustomContextMenu);
  REdit->installEventFilter(this);
  // Keys reach the editor itself but mouse events go to its viewport, so eventFilter has to watch
  // both to follow the caret.
  REdit->viewport()->installEventFilter(this);
  lay->addWidget(REdit, 1);
  StatBar = new QStatusBar(this);
  panel0 = new QLabel(StatBar);
  panel0->setMinimumWidth(300);
  panel1 = new QLabel(StatBar);
  panel1->setMinimumWidth(50);
  StatBar->addWidget(panel0);
  StatBar->addWidget(panel1, 1);
  lay->addWidget(StatBar);
  highlighter = new BlankHighlighter(REdit->document());

  QMenu* files = MainMenu1->addMenu(QStringLiteral("Файлы"));
  files->addAction(QStringLiteral("Создать новый"), QKeySequence(QStringLiteral("Ctrl+N")), this, [this] { MenuNewClick(); });
  files->addAction(QStringLiteral("Открыть существующий"), QKeySequence(QStringLiteral("Ctrl+O")), this,
                   [this] { MenuOpenClick(); });
  files->addAction(QStringLiteral("Сохранить"), QKeySequence(QStringLiteral("Ctrl+S")), this, [this] { MenuSaveClick(); });
  files->addAction(QStringLiteral("Сохранить с другим названием"), this, [this] { MenuSaveAsClick(); });
  files->addAction(QStringLiteral("Печать"), this, [this] { MenuPrintClick(); });
  files->addAction(QStringLiteral("Параметры печати"), this, [this] { MenuPrintParamClick(); });
  files->addAction(QStringLiteral("Выход"), this, [this] { close(); });
  QMenu* edit = MainMenu1->addMenu(QStringLiteral("Редактирование"));
  edit->addAction(QStringLiteral("Копировать"), REdit, &QPlainTextEdit::copy);
  edit->addAction(QStringLiteral("Вырезать"), REdit, &QPlainTextEdit::cut);
  edit->addAction(QStringLiteral("Вставить"), REdit, &QPlainTextEdit::paste);
  MenuConvertToOEM = edit->addAction(QStringLiteral("Перевести в кодировку Windows"), this, [this] { MenuConvertToOEMClick(); });
  MenuConvertToANSI = edit->addAction(QStringLiteral("Перевести в кодировку DOS"), this, [this] { MenuConvertToANSIClick(); });
  MenuConvertToOEM->setVisible(false);
  MenuConvertToANSI->setVisible(false);

  PMenu = new QMenu(this);
  // Each entry is added to the window as well as to PMenu, because a shortcut works only through a
  // widget that is on screen and PMenu is usually closed. The context setting lets it fire while
  // the focus is in a child such as REdit.
  auto popup = [this](const QString& text, const char* key, auto&& f) {
    QAction* a = PMenu->addAction(text, this, f);
    a->setShortcut(QKeySequence(QString::fromLatin1(key)));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  };
  popup(QStringLiteral("Копировать"), "Ctrl+C", [this] { REdit->copy(); });
  popup(QStringLiteral("Вырезать"), "Ctrl+X", [this] { REdit->cut(); });
  popup(QStringLiteral("Вставить"), "Ctrl+V", [this] { REdit->paste(); });
  popup(QStringLiteral("Шрифт"), "F12", [this] { MenuFontClick(); });
  popup(QStringLiteral("Печать файла"), "F11", [this] { MenuPrintClick(); });
  // The signal gives the point in viewport coordinates, so the viewport, not the window, maps it
  // to the screen.
  connect(REdit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->exec(REdit->viewport()->mapToGlobal(p)); });
  // Fires for changes made by the program too, not only for typing, so readFile, LoadFile and
  // MenuNewClick clear FModifi after they touch the text.
  connect(REdit, &QPlainTextEdit::textChanged, this, [this] { FModifi = true; });

  // Centres the window by its size, so this must come after resize(). With 684 by 442,
  // rect().center() is (341, 220); a free screen area of 1920 by 1040 at the origin has its centre
  // at (959, 519), which puts the corner at (618, 299).
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  FormCreate();
}

// A file that cannot be opened gives a message and leaves the text, FName and FModifi as they
// were. On success FModifi is cleared last, since setPlainText has just set it.
bool TEditForm::readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    MesError(QStringLiteral("Ошибка чтения файла ") + path);
    return false;
  }
  REdit->setPlainText(fileText(f.readAll()));
  FName = path;
  panel0->setText(FName);
  FModifi = false;
  return true;
}

// Loads without asking about unsaved text, so a caller that may replace edited text has to ask
// first. FLoad is true only after the whole load has succeeded.
void TEditForm::LoadFile(const QString& fileName) {
  FLoad = false;
  // Colouring is off while the text and font are set, so the single rehighlight() below does that
  // work once.
  highlighter->enabled = false;
  if (!readFile(fileName)) return;
  MenuFontClick();
  highlighter->enabled = true;
  highlighter->rehighlight();
  FLoad = true;
  // Needed again after readFile: textChanged is also emitted when formatting is applied, so the
  // font and the colouring may have marked the text as changed.
  FModifi = false;
}

bool TEditForm::writeFile(const QString& path) {
  // Written beside the file and then put in its place: a failed save leaves
  // the old file whole and the text in the editor.
  QByteArray bytes;
  // An empty document still has one block, so saving it writes a single "\r\n".
  for (QTextBlock b = REdit->document()->firstBlock(); b.isValid(); b = b.next())
    bytes += cp::toCp1251(b.text()) + "\r\n";
  // The checks run in order and stop at the first failure, so commit() is reached only when every
  // byte was accepted; without it QSaveFile drops its temporary file. FModifi then stays set, and
  // closing asks again.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    MesError(QStringLiteral("Ошибка записи файла ") + path);
    return false;
  }
  FModifi = false;
  return true;
}

// True only when the text is on disk. askSaveChanges and MenuPrintClick rely on this to stop when
// the operator cancels the file dialog or the write fails.
bool TEditForm::MenuSaveClick() {
  if (FName.isEmpty()) return MenuSaveAsClick();
  return writeFile(FName);
}

bool TEditForm::MenuSaveAsClick() {
  const QString path = askFile(this, true, DefDir);
  if (path.isEmpty()) return false;
  if (!writeFile(path)) return false;
  // The new name is taken only after a successful write, so after a failure Save still goes to the
  // earlier file.
  FName = path;
  panel0->setText(FName);
  return true;
}

// True means the caller may discard the text: nothing has changed, the operator answered No, or
// Yes was followed by a successful save. Cancelling the name dialog after Yes counts as Cancel.
bool TEditForm::askSaveChanges() {
  if (!FModifi) return true;
  const MsgResult r = ShowMessage({QStringLiteral("Вопрос"), QStringLiteral("Сохранить изменения в текущем файле ?"),
                                   MsgIcon::Question, MsgButtons::YesNoCancel, MsgResult::Yes});
  if (r == MsgResult::Cancel) return false;
  if (r == MsgResult::Yes) return MenuSaveClick();
  return true;
}

void TEditForm::MenuNewClick() {
  if (!askSaveChanges()) return;
  // With no name, the next Save asks for one instead of overwriting the file edited before.
  FName.clear();
  panel0->clear();
  REdit->clear();
  FModifi = false;
}

void TEditForm::MenuOpenClick() {
  // The file is chosen first, so cancelling this dialog raises no question about saving. That
  // question must still come before readFile, which replaces the text.
  const QString path = askFile(this, false, QString());
  if (path.isEmpty()) return;
  if (!askSaveChanges()) return;
  readFile(path);
}

void TEditForm::MenuPrintClick() {
  // Saves even when nothing has changed, since PrintFile gets only the name and prints what is on
  // disk. A new text is therefore given a name here before it can be printed.
  if (!MenuSaveClick() || FName.isEmpty()) return;
  TextPrint().PrintFile(FName, true);
}

void TEditForm::MenuPrintParamClick() {
  if (printParams()) printParams()();
}

// Works on the text's Windows-1251 bytes, as they would stand in the file: each line is encoded,
// its bytes are recoded, and the result is shown as Windows-1251 again. After a change to DOS the
// letters therefore look wrong on screen, while saving writes the DOS bytes. The file itself
// changes only on saving, and setPlainText clears the undo history.
void TEditForm::convert(bool toWindows) {
  REdit->hide();
  QStringList out;
  for (QTextBlock b = REdit->document()->firstBlock(); b.isValid(); b = b.next()) {
    const QByteArray line = cp::toCp1251(b.text());
    out << cp::fromCp1251(toWindows ? DosToWin(line) : WinToDos(line));
  }
  REdit->setPlainText(out.join(QLatin1Char('\n')));
  REdit->show();
  // Hiding the editor took the focus away from it, so it is given back for typing to go on.
  REdit->setFocus();
}

// MenuConvertToOEM runs DosToWin and MenuConvertToANSI runs WinToDos, in agreement with the menu
// texts.
void TEditForm::MenuConvertToOEMClick() { convert(true); }
void TEditForm::MenuConvertToANSIClick() { convert(false); }

void TEditForm::MenuFontClick() {
  REdit->setFont(fixedFont());
  REdit->document()->setDefaultFont(fixedFont());
}

void TEditForm::showCaret() {
  // Both numbers count from zero: a caret at the start of the third line shows row 2, column 0.
  const QTextCursor c = REdit->textCursor();
  panel1->setText(QStringLiteral("Строка ") + QString::number(c.blockNumber()) + QStringLiteral("  Колонка ") +
                  QString::number(c.positionInBlock()));
}

// Acts on release, when the key or click has already moved the caret. The event is only observed:
// the base class decides the result, so the editor still gets its input.
bool TEditForm::eventFilter(QObject* watched, QEvent* e) {
  if (REdit && ((watched == REdit && e->type() == QEvent::KeyRelease) ||
      (watched == REdit->viewport() && e->type() == QEvent::MouseButtonRelease)))
    showCaret();
  return TFormFundament::eventFilter(watched, e);
}

void TEditForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Escape goes through close(), so closeEvent still asks about unsaved changes.
    close();
    return;
  }
  TFormFundament::keyPressEvent(e);
}

void TEditForm::closeEvent(QCloseEvent* e) {
  if (!askSaveChanges()) {
    // Ignoring the event keeps the window open, with the text and FModifi untouched, after Cancel
    // or a failed save.
    e->ignore();
    return;
  }
  TFormFundament::closeEvent(e);
}

}  // namespace lmw::print

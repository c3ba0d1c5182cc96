#pragma once
// The retail-chain order watchers as data: each member's class, window
// number, caption, file mask and code maps; the per-window settings of
// Global.ini [AutoPPC<N>]; the "key=value" code maps of the COMMON folder;
// the goods section carried in a goods group's name.
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

namespace lmw::orders {

struct WatcherMember {
  const char* className;
  int number;
  const char* captionPrefix;
  const char* mask;       // files of a watched folder; empty: no folder list
  const char* clientMap;  // in the COMMON folder; empty: none
  const char* goodsMap;
  bool timers;            // the watch and status timers run
  const char* localMap;   // the local goods codes; empty: none
  const char* clientTitle;
  const char* goodsTitles[2];
};

const std::vector<WatcherMember>& watcherMembers();
// The member of a window number, or null.
const WatcherMember* FindWatcherMember(int number);

// The integer between the first "{" and the first "}" after it, 0 when
// either brace is missing or the text is no integer. A number outside 0 to
// 255 throws: such an order cannot be split.
int GroupSekCode(const QString& groupName);

// The text as a comparison with the letter case ignored sees it: each
// character folded on its own (a surrogate pair as one), so two texts fold
// alike exactly when they compare equal with the case ignored.
QString CaseFoldedKey(const QString& text);

// A code map: lines "key=value", a key once (letter case ignored), kept in
// file order.
class TextKeyMap {
 public:
  void load(const QString& path);  // a missing file: empty
  void save(const QString& path) const;
  // The value of the first row whose key equals Key, case ignored; empty.
  QString value(const QString& key) const;
  // False when another row already has the key.
  bool set(const QString& key, const QString& value);
  // The key's row removed (letter case ignored).
  void remove(const QString& key);
  void clear() {
    rows_.clear();
    at_.clear();
  }
  const std::vector<std::pair<QString, QString>>& rows() const { return rows_; }
  // The rows' keys read by the look-ups and the loads: each row's once as it
  // is kept, then the one row a look-up finds, not every row before it.
  int64_t RowsLookedAt() const { return rowsLooked_; }

 private:
  std::vector<std::pair<QString, QString>> rows_;
  // Each row's key, case folded as the comparison folds it, to its place: a
  // goods map holds a chain's whole assortment and is asked once an order line.
  QHash<QString, size_t> at_;
  mutable int64_t rowsLooked_ = 0;
  void reindex();
};

// The settings of one watcher, section "AutoPPC" + number of Global.ini in
// the COMMON folder; every setter writes its key at once.
struct MonitorSettings {
  explicit MonitorSettings(QString suffix);
  QString Suffix;
  QString NameM;
  int MinProcExe = 10, TimeInt = 15;
  bool ItOnly = false, ZOnly = false, AutoCar = false, UseSale = false, DivSek = false, UseOrg = false,
       UseLastDay = false, UseSelPrc = false, UseNetReserv = false;
  // The handheld monitors' own keys.
  bool DivMark = false, UseMaxSale = false;
  // 98: the shop code from DELIVERYPLACE; 92: the second map key.
  bool FVariant2 = false, UseCode = false;
  int CarCodeSV = 0;
  int ShCode = 0, DocType = 1, OrgCode = 101;

  QString section() const { return QStringLiteral("AutoPPC") + Suffix; }
  void load();
  void writeInt(const char* key, int v);
  void writeBool(const char* key, bool v);
  void writeString(const char* key, const QString& v);
  // The interval box: a text that is no integer keeps the old interval.
  bool setTimeIntText(const QString& text);
  bool setMinProcExeText(const QString& text);
};

// One edit of a map file that several windows show at once: the file is
// read again under its lock, the row of oldKey (when it differs) removed,
// key set to value (an empty key: nothing set), and the file replaced; the
// map then holds the file's rows. A key another row holds is refused.
bool ApplyMapEdit(const QString& path, TextKeyMap& map, const QString& oldKey, const QString& key,
                  const QString& value);

// A file of the COMMON folder.
QString CommonFile(const QString& name);
// The watched folders, "DirPPC" + suffix + ".txt", one a line.
QStringList LoadFolderList(const QString& suffix);
void SaveFolderList(const QString& suffix, const QStringList& folders);

}  // namespace lmw::orders

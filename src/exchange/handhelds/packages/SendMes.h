#pragma once
// Messages to the representatives' handhelds: a multipart post to the
// message server ([System] "ServerMes" of Global.ini) and a row of the
// database's message log, each tried whatever the other gave.
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw::reps {

// The message server's address: the setting, or the default script.
QString ServerMesUrl();
inline constexpr const char* kDefaultServerMes = "http://127.0.0.1/monitor.php";

class TSendMesTP {
 public:
  QStringList MemoInfo;
  std::function<void(const QString&)> onInfo;

  // Lower-cases the folder, sends, logs.
  void SaveAndSendMes(const QString& stDir, const QString& stTitle, const QString& stMes);
  // The post: "dir", then "title" and "mes" in windows-1251; 10 s.
  // True for the server's 200.
  bool SendMesToServer(const QString& dir, const QString& title, const QString& mes);
  void SaveMes(const QString& dir, const QString& title, const QString& mes);
  // The texts sent when the boxes are empty.
  static void FillBlank(QString& title, QString& mes);
  // The exchange folders of the representatives.
  static QStringList Folders();

 private:
  void info(const QString& line);
};

}  // namespace lmw::reps

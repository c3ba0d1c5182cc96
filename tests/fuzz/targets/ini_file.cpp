// Profile files come from users and other workstations.
#include "FuzzInput.h"
#include "platform/ini/IniFile.h"

using namespace lmw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ini::IniFile f(fuzz::inputFile(data, size, QStringLiteral("f.ini")));
  // Section and key names come from the input itself, so each typed reader meets whatever text
  // stands there as a value.
  for (const QString& s : f.readSections()) {
    for (const QString& k : f.readSection(s)) {
      f.readString(s, k, QString());
      f.readInteger(s, k, 0);
      f.readFloat(s, k, 0);
      f.readBool(s, k, false);
    }
    f.readSectionValues(s);
  }
  // The edits run on the parsed input, so a System section may already be there or not.
  f.writeString(QStringLiteral("System"), QStringLiteral("NetWork"), QStringLiteral("1"));
  f.deleteKey(QStringLiteral("System"), QStringLiteral("NetWork"));
  f.eraseSection(QStringLiteral("System"));
  return 0;
}

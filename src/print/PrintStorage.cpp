/*
 * Chooses file or database storage by FlagSQL at each call; both objects live until exit.
 */
#include "print/PrintStorage.h"

#include "base/Globals.h"
#include "print/PrintStorageImpl.h"

namespace lmw::print {

PrintStorage& printStorage() {
  static FilePrintStorage fileOne;
  static SqlPrintStorage sqlOne;
  return globals().FlagSQL ? static_cast<PrintStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::print

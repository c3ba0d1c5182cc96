#pragma once
// The main database of SQL mode made ready before the login: a missing
// database of the embedded engine, or one without tables, is built from the
// schema scripts after the user agrees, with the first operator in it; a
// database that cannot be reached is told in Russian. The caller ends the
// program on anything but Ready.
#include <QString>

namespace lmw::fb {
class Error;
}

namespace lmw::shell {

enum class SqlStartResult {
  Ready,     // connected, the schema's start step done
  Declined,  // the user did not want the database built
  Failed,    // the database cannot be reached or built (the user was told)
};

SqlStartResult PrepareSqlDatabase();

// True when the main database is a file of the embedded engine (no server).
bool SqlEmbedded();

// The Russian text of a failed attachment: the database and what went
// wrong (the engine's own words only for a cause the layer does not know).
QString SqlConnectErrorText(const fb::Error& e);

}  // namespace lmw::shell

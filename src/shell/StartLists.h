#pragma once
// The loaders of the small named lists that the main window's creation runs
// when the library owning a list has installed none: the list file of the
// data folder (made with its default entries when missing) in file mode, the
// LIST table in SQL mode, into the program-wide tables of store/NamedLists.
namespace lmw::shell {

// Installs a loader for each list with a program-wide table whose slot in
// NamedListLoaders() is still empty.
void InstallDefaultNamedListLoaders();

}  // namespace lmw::shell

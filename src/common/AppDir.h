#pragma once
// The program folder: where the client keeps its settings and files.
//
//   vuro3config.ini  client settings (section "_CLIENT_")
//   print.ini        print settings (section "PRINT")
//   SkinCfg.dll      colour scheme, an INI file (section "SkinDefination")
//   temp/            saved grid layouts, one INI file per page title
//   images/          pictures
//   log/             run-time error log, one text file per error
//   data/            local cache of goods and partners
//
// Which folder: the command-line option "--home DIR" (see
// SetAppDirFromArguments), else the environment variable TOVRIN_HOME, else
// the per-user data folder ($XDG_DATA_HOME or ~/.local/share) + "/TovrinERP".
#include <QString>
#include <QStringList>

namespace tovrin {

class IniFile;

// The program folder, absolute, with a trailing '/'.
QString GetAppDir();
// GetAppDir() + name ("print.ini", "temp/" + title + ".ini").
QString AppFile(const QString& name);

// The file temp/<name><extension> for a page's saved grid layout or
// settings. The name is a page title; characters that cannot stand in a file
// name ('/', '\\', ':', '*', '?', '"', '<', '>', '|', control characters) and
// leading dots become '_', so a title never reaches outside temp/.
QString TempFile(const QString& name, const QString& extension = QStringLiteral(".ini"));

// Takes "--home DIR" or "--home=DIR" out of the program's arguments and uses
// DIR as the program folder for the rest of the run; returns the arguments
// without it. Called by main before anything reads the folder.
QStringList SetAppDirFromArguments(const QStringList& arguments);
// Sets the folder directly (empty: back to the environment and default).
void SetAppDir(const QString& dir);

// Creates the folder, its sub-folders and the three settings files with
// their sections when they are missing; existing files are left alone.
// False when the folder cannot be created.
bool EnsureAppDirLayout();

// The single INI objects on the settings files of the program folder,
// created on first use and kept until the program ends. They live here, in
// the lowest layer, because the print library and the pages share them.
IniFile& ConfigIni();  // vuro3config.ini
IniFile& PrintIni();   // print.ini
IniFile& SkinIni();    // SkinCfg.dll
// Drops the three objects; the next use opens the files again in the then
// program folder (tests that switch folders, a restore of the settings).
void ResetSettingsIni();

}  // namespace tovrin

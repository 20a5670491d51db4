#pragma once
// SelectBase: the base-data picker as one call.
//
// Loads the kind's list for the filter text (the typed text travels escaped
// as ";allfilter="); when the filter is not empty and exactly one member
// matches (with the class button also a class), it is taken without showing
// anything. Otherwise the picker TfrmSelectBase ("请选择") opens modally.
// True when a record was chosen; `info` is then filled (id "0" and "全部" +
// the kind's caption for 全选). A list that cannot be loaded shows the
// server's text under "提示" and returns false, as does an unknown kind.
//
// Behind a dialog answerer (DialogHook.h) the picker shows nothing: it asks
// AskedDialog{kind "selectbase", title "请选择", text = the kind's caption,
// buttons = the captions of the buttons it would offer, values = one
// "code<TAB>full name" line per listed member}. The answer's button: 0
// cancels, 1 takes a member, 2 a class (选中一类), 3 all (全选); texts[0]
// names the row by code, full name or id (none: the first listed member).
#include <QString>

#include "client/common/dialogs/SelectInfo.h"

class QWidget;

namespace tovrin {

bool SelectBase(const QString& kind, TSelectInfo& info, const QString& filter = QString(),
                const SelectBaseFlags& flags = SelectBaseFlags(), QWidget* parent = nullptr);

// Installs SelectBase as the picker of every labeled button editor without a
// handler of its own, and the built-in editor of the note texts ("zhaiyao")
// unless the master-data layer registered one. The program calls it once at
// start-up.
void InstallBasePicker();

}  // namespace tovrin

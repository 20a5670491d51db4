#include "client/common/picker/SelectBase.h"

#include <memory>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/picker/BaseEditors.h"
#include "client/common/picker/BaseList.h"
#include "client/common/picker/TfrmSelectBase.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "common/Pinyin.h"

namespace tovrin {

namespace {

QStringList offeredButtons(const SelectBaseFlags& f) {
  QStringList b;
  if (f.one) b << QStringLiteral("选中(&S)");
  if (f.cls) b << QStringLiteral("选中一类");
  if (f.all) b << QStringLiteral("全选");
  if (f.add) b << QStringLiteral("增加");
  if (f.update) b << QStringLiteral("修改");
  if (f.del) b << QStringLiteral("删除");
  return b;
}

// The scripted picker: what a person would have picked, named by the answer.
bool answerPick(TBaseList& list, const QString& filter, const SelectBaseFlags& flags, TSelectInfo& info) {
  const std::vector<int> members = list.Members(filter);
  AskedDialog asked{QStringLiteral("selectbase"), QStringLiteral("请选择"), list.kind().caption, offeredButtons(flags), 1, {}};
  for (int r : members)
    asked.values << list.Text(r, QStringLiteral("code")).trimmed() + u'\t' + list.Text(r, QStringLiteral("fullname")).trimmed();
  const DialogAnswer a = AnswerDialog(asked);
  const QString name = a.texts.isEmpty() ? QString() : a.texts.front().trimmed();
  auto names = [&](const QString& code, const QString& full, const QString& id) {
    return code.trimmed().compare(name, Qt::CaseInsensitive) == 0 || full.trimmed() == name || id.trimmed() == name;
  };
  switch (a.button) {
    case 1: {
      if (!flags.one) return false;
      int record = -1;
      if (name.isEmpty()) record = members.empty() ? -1 : members.front();
      for (int r : members)
        if (record < 0 && names(list.Text(r, "code"), list.Text(r, "fullname"), list.Text(r, "id"))) record = r;
      if (record < 0) return false;
      const QString refusal = list.Refusal(record);
      if (!refusal.isEmpty()) {
        ShowInfo(QStringLiteral("提示"), refusal);
        return false;
      }
      info = list.InfoOfRow(record);
      return true;
    }
    case 2: {
      if (!flags.cls) return false;
      for (const auto& [r, depth] : list.TreeOrder()) {
        (void)depth;
        const TSelectInfo c = list.InfoOfClass(r);
        if (names(c.code, c.name, c.id)) {
          info = c;
          return true;
        }
      }
      return false;
    }
    case 3:
      if (!flags.all) return false;
      info = list.InfoOfAll();
      return true;
    default:
      return false;
  }
}

// The stored note texts keep only a text: the small input dialog edits them.
BaseEditorHooks noteEditor() {
  BaseEditorHooks h;
  h.edit = [](qint64, qint64 recordId, qint64* newId, QWidget* parent) {
    QString text;
    if (recordId > 0) {
      ParamList p;
      p.setValue(QStringLiteral("QueryType"), QStringLiteral("ZhaiYao"));
      p.setValue(QStringLiteral("zhaiyaoStr"), FilterString().add(QStringLiteral("id"), recordId).text());
      DataSet ds;
      dmMain().ExecProcQuery(QStringLiteral("PX_Get_ZhaiYao"), p, ds);
      if (!ds.isEmpty()) text = ds.fieldByName(QStringLiteral("fullname")).asString();
    }
    if (!InputValue(text, 1, QStringLiteral("摘要信息"), QStringLiteral("摘要"), parent)) return false;
    ParamList p;
    p.setValue(QStringLiteral("id"), recordId);
    p.setEscaped(QStringLiteral("fullname"), text.trimmed());
    p.setEscaped(QStringLiteral("pym"), GetPinYinLeader(text));
    dmMain().ExecProc(QStringLiteral("p_base_Up_ZhaiYao"), p);
    if (newId) *newId = p.value(QStringLiteral("id")).toLongLong();
    return true;
  };
  h.remove = [](qint64 recordId) {
    ParamList p;
    p.setValue(QStringLiteral("id"), recordId);
    dmMain().ExecProc(QStringLiteral("p_base_Del_ZhaiYao"), p);
  };
  return h;
}

}  // namespace

bool SelectBase(const QString& kind, TSelectInfo& info, const QString& filter, const SelectBaseFlags& flags,
                QWidget* parent) {
  const PickerKind* k = FindPickerKind(kind);
  if (!k) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("不能选择的基础资料类型[%1]").arg(kind), parent);
    return false;
  }
  auto list = std::make_unique<TBaseList>(*k, flags);
  const QString typed = filter.trimmed();
  try {
    list->Load(typed);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), parent);
    return false;
  }

  // one match of a typed text is taken at once (unless the list must show)
  const TBaseList::Single single = flags.showList ? TBaseList::Single{} : list->SingleMatch(typed);
  if (single.record >= 0) {
    const QString refusal = list->Refusal(single.record);
    if (!refusal.isEmpty()) {
      ShowInfo(QStringLiteral("提示"), refusal, parent);
      return false;
    }
    info = list->InfoOfRow(single.record);
    return true;
  }
  if (single.treeRecord >= 0) {
    info = list->InfoOfClass(single.treeRecord);
    return true;
  }

  if (HasDialogAnswerer()) return answerPick(*list, typed, flags, info);

  TfrmSelectBase dlg(std::move(list), flags, parent);
  dlg.SetFilterText(typed);  // also when the whole list had to be loaded for it
  if (typed.isEmpty() && flags.startId > 0) dlg.FocusRecordId(flags.startId);
  dlg.exec();
  if (!dlg.Confirmed()) return false;
  info = dlg.Selected();
  return true;
}

void InstallBasePicker() {
  ThjLabeledButtonEdit::SetBasePicker([](const QString& kind, TSelectInfo& info, const QString& filter,
                                         const SelectBaseFlags& flags, QWidget* parent) {
    return SelectBase(kind, info, filter, flags, parent);
  });
  const BaseEditorHooks notes = FindBaseEditor(QStringLiteral("zhaiyao"));
  if (!notes.edit && !notes.remove) RegisterBaseEditor(QStringLiteral("zhaiyao"), noteEditor());
}

}  // namespace tovrin

#include "client/common/core/Rights.h"

#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "common/Error.h"

namespace tovrin {

namespace {
// The number a module or sub code text reads as; 0 when it is not a number.
qint64 codeNumber(const QString& text) {
  bool ok = false;
  qint64 n = text.trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

bool refuse(bool raiseOnRefusal) {
  if (raiseOnRefusal) throw Error(kNoRightText);
  return false;
}
}  // namespace

TMenuRights& MenuRights() {
  static TMenuRights rights;
  return rights;
}

TMenuRights& TLoginedUser::Rights() const { return MenuRights(); }

void TMenuRights::Load() {
  ParamList p;
  p.setValue("userid", CurrentUser().UserId);
  p.setValue("czyid", CurrentUser().UserId);
  DataSet ds;
  TdmMain::instance().ExecProcQuery("p_sys_Get_purview", p, ds);
  ds_.copyFrom(ds);
  Rebuild();
}

void TMenuRights::Rebuild() {
  allowed_.clear();
  if (!ds_.active()) return;
  Field* code = ds_.findField("code");
  if (!code) return;
  Field* isbj = ds_.findField("isbj");
  Field* hide = ds_.findField("hide");
  for (ds_.first(); !ds_.eof(); ds_.next()) {
    const bool on = (isbj && isbj->asInteger() == 1) || (hide && hide->asInteger() == 1);
    const QString key = code->asString().trimmed();
    if (on || !allowed_.contains(key)) allowed_[key] = allowed_.value(key) || on;
  }
  ds_.first();
}

void TMenuRights::Clear() {
  ds_.close();
  allowed_.clear();
}

bool TMenuRights::Allowed(const QString& code) const { return allowed_.value(code.trimmed(), false); }

bool CheckModuleRight(const QString& module, bool raiseOnRefusal) {
  if (CurrentUser().IsAdmin()) return true;
  if (!module.trimmed().isEmpty() && MenuRights().Allowed(module)) return true;
  return refuse(raiseOnRefusal);
}

bool HasRight(const QString& module, const QString& sub, const QString& caption, bool raiseOnRefusal,
              const QString& openedFrom) {
  if (CurrentUser().IsAdmin()) return true;
  if (codeNumber(module) == 0 && codeNumber(sub) > 0) {
    if (codeNumber(openedFrom) != 0) return HasRight(openedFrom, sub, caption, raiseOnRefusal);
    return true;
  }
  if (!CheckModuleRight(module, false)) return refuse(raiseOnRefusal);
  if ((!sub.isEmpty() || !caption.isEmpty()) && !MenuRights().Allowed(module.trimmed() + sub.trimmed()))
    return refuse(raiseOnRefusal);
  return true;
}

}  // namespace tovrin

#include "client/common/dialogs/DialogHook.h"

#include <utility>

namespace tovrin {

namespace {
DialogAnswerer& answererSlot() {
  static DialogAnswerer slot;
  return slot;
}
bool isTellingBox(const QString& kind) { return kind == "info" || kind == "error" || kind == "notice"; }
}  // namespace

DialogAnswerer SetDialogAnswerer(DialogAnswerer answerer) {
  return std::exchange(answererSlot(), std::move(answerer));
}

bool HasDialogAnswerer() { return bool(answererSlot()); }

DialogAnswer AnswerDialog(const AskedDialog& asked) {
  DialogAnswerer a = answererSlot();  // copy: the answerer may replace itself
  return a ? a(asked) : DialogAnswer{};
}

ScriptedDialogs::ScriptedDialogs() {
  previous_ = SetDialogAnswerer([this](const AskedDialog& asked) { return take(asked); });
}

ScriptedDialogs::~ScriptedDialogs() { SetDialogAnswerer(std::move(previous_)); }

ScriptedDialogs& ScriptedDialogs::push(const DialogAnswer& a) {
  queue_.push_back(a);
  return *this;
}

ScriptedDialogs& ScriptedDialogs::answer(int button) { return push(DialogAnswer{QString(), button, {}}); }

ScriptedDialogs& ScriptedDialogs::answerText(const QString& text) { return push(DialogAnswer{QString(), 1, {text}}); }

ScriptedDialogs& ScriptedDialogs::answerTexts(const QStringList& texts) {
  return push(DialogAnswer{QString(), 1, texts});
}

ScriptedDialogs& ScriptedDialogs::answerBox(const QString& kind, int button) {
  return push(DialogAnswer{kind, button, {}});
}

QStringList ScriptedDialogs::askedTexts() const {
  QStringList out;
  for (const AskedDialog& a : asked_) out << a.text;
  return out;
}

const AskedDialog* ScriptedDialogs::last(const QString& kind) const {
  for (auto it = asked_.rbegin(); it != asked_.rend(); ++it)
    if (kind.isEmpty() || it->kind == kind) return &*it;
  return nullptr;
}

DialogAnswer ScriptedDialogs::take(const AskedDialog& asked) {
  asked_.push_back(asked);
  const bool telling = isTellingBox(asked.kind);
  if (!queue_.empty()) {
    const DialogAnswer& front = queue_.front();
    const bool fits = telling ? front.kind == asked.kind : !isTellingBox(front.kind);
    if (fits) {
      DialogAnswer a = front;
      queue_.pop_front();
      return a;
    }
  }
  DialogAnswer def;
  if (asked.kind == "info" || asked.kind == "error") def.button = 1;
  else if (asked.kind == "notice") def.button = 0;
  else if (asked.kind == "choice") def.button = asked.defaultButton;
  else def.button = 0;
  return def;
}

}  // namespace tovrin

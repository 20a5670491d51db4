#pragma once
// One process-wide answerer for the modal boxes and small dialogs. While an
// answerer is installed, ShowInfo, AskChoice, InputValue and the other small
// dialogs show nothing: they describe themselves (AskedDialog), take the
// answer and return as if the user had clicked. Tests use ScriptedDialogs.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace tovrin {

struct AskedDialog {
  QString kind;          // "info", "error", "choice", "notice", "input", "listtype", "daterange", "salestype", ...
  QString title;         // window caption
  QString text;          // message or prompt label
  QStringList buttons;   // button or choice captions in order
  int defaultButton = 0; // 1-based; 0 when none
  // What the dialog opens with: "input" {value, kind}; "daterange" {begin,
  // end}; "salestype" {current type}; "openfile" {folder}; the others nothing.
  QStringList values;
};

struct DialogAnswer {
  // Empty: any dialog that asks something (choice, input, chooser, picker).
  // "info", "error" or "notice": only that box takes it (those boxes pass
  // with their default result when no answer names them).
  QString kind;
  int button = 1;        // 1-based button or choice; 0 = Esc / cancel
  // Typed values: "input" {text} (a refused text is shown under "提示" and
  // the next answer taken); "daterange" {begin, end[, "1"/"0" the keep box]};
  // "salestype" {type} instead of a button number.
  QStringList texts;
};

using DialogAnswerer = std::function<DialogAnswer(const AskedDialog&)>;

// Installs (or with an empty function removes) the answerer; returns the old one.
DialogAnswerer SetDialogAnswerer(DialogAnswerer answerer);
bool HasDialogAnswerer();
// Asks the installed answerer (only valid while HasDialogAnswerer()).
DialogAnswer AnswerDialog(const AskedDialog& asked);

// A queue of answers and a log of what was asked; installs itself for its
// lifetime. Without a queued answer: info and error return 1, notice 0, a
// choice its default button, every other dialog is cancelled (0).
class ScriptedDialogs {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs();
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  ScriptedDialogs& answer(int button);                   // choice n / chooser n; 0 = Esc
  ScriptedDialogs& answerText(const QString& text);      // OK with one typed value
  ScriptedDialogs& answerTexts(const QStringList& texts);  // OK with several values
  ScriptedDialogs& cancel() { return answer(0); }
  ScriptedDialogs& answerBox(const QString& kind, int button);  // an "info"/"error"/"notice" result
  ScriptedDialogs& push(const DialogAnswer& a);

  const std::vector<AskedDialog>& asked() const { return asked_; }
  QStringList askedTexts() const;               // the text of every dialog asked, in order
  const AskedDialog* last(const QString& kind = QString()) const;  // newest of that kind
  int pending() const { return int(queue_.size()); }
  void clear() { asked_.clear(); queue_.clear(); }

 private:
  DialogAnswer take(const AskedDialog& asked);
  std::deque<DialogAnswer> queue_;
  std::vector<AskedDialog> asked_;
  DialogAnswerer previous_;
};

}  // namespace tovrin

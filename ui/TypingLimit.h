// A maximum length that bounds typing only. QLineEdit::setMaxLength would also
// cut a longer text set by the program (a value read from the settings file),
// which must go into the field whole.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace kavos {

class TypingLimit : public QValidator {
 public:
  TypingLimit(QLineEdit* edit, int maxLength) : QValidator(edit), edit_(edit), max_(maxLength) {}

  // Accepts an edit that stays within the limit or does not make a longer
  // text longer still, so an over-long text can be shortened.
  State validate(QString& input, int&) const override {
    return input.size() <= max_ || input.size() <= edit_->text().size() ? Acceptable : Invalid;
  }

 private:
  QLineEdit* edit_;
  int max_;
};

}  // namespace kavos

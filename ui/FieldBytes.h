// The bytes behind a one-line edit that shows a stored value.
//
// A stored value is bytes in the platform's 8-bit encoding, and the edit shows them decoded. A
// byte that the encoding does not hold (0xE8 where the encoding is UTF-8) shows as a
// replacement character, and encoding the text again would give other bytes. So an edit filled
// from bytes keeps them, with the text that showed them: while the edit still shows that text
// the user has not changed the value, and the value is the bytes it was filled from; once the
// text differs, the value is what the user typed, in the program's 8-bit encoding.
#pragma once

#include <string>
#include <string_view>

class QLineEdit;

namespace kavos {

// Shows `bytes` in `field` (decoded as FromLocal decodes) and keeps them for FieldBytes. The
// field's change event runs as for any setText, and FieldBytes already gives `bytes` in it.
void FillField(QLineEdit* field, std::string_view bytes);

// The value `field` holds: the bytes it was last filled from while its text is still the text
// that showed them, else ToLocal of its text (also for a field never filled).
std::string FieldBytes(const QLineEdit* field);

}  // namespace kavos

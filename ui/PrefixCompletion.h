// Completes typed text in an editable combo box to the first item that it
// begins (ignoring case), selecting the completed part, so typing a few letters
// chooses an item. Deleting text does not complete again.
#pragma once

class QComboBox;

namespace kavos {

void EnablePrefixCompletion(QComboBox* box);

}  // namespace kavos

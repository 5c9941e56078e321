// Tells Qt's accessibility how to present the window's own widgets: the file
// list with its entries (CheckListBoxAccessible) and decorative pictures.
#pragma once

namespace kavos {

// Installs the factory once; every later call does nothing. The widgets call
// it when they are created, so it is in place before anyone asks.
void InstallAccessibleFactory();

}  // namespace kavos

// The window's side of sharing: the text goes to the desktop's clipboard.
#pragma once

namespace tf {

void InstallNativeShare();

} // namespace tf

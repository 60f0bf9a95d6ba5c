// The browser's side of sharing: a phone's share sheet where the browser has one, else the
// clipboard. Also reads a day fixed by the page's address ("?daily=2027-01-02"), for tests.
#pragma once

namespace tf {

void InstallWebShare();

} // namespace tf

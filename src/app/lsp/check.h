#pragma once
// The author's check on a script as the editor holds it: the findings of
// the check for that script, read with the rest of its game folder, as the
// protocol's diagnostics.

#include <nlohmann/json.hpp>

#include "app/lsp/document.h"

namespace quillo::lsp {

// The "diagnostics" array of a publishDiagnostics notification for `d`.
nlohmann::json CheckDocument(const Document& d);

}  // namespace quillo::lsp

#pragma once

namespace assettest {

// Registers the types of every module the asset tests link, so that any committed scene or template
// can name them.
void RegisterAllTypes();

}  // namespace assettest

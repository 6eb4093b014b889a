#pragma once

// The built-in pictures and sounds live in the Qt resources under ":/assets/" (made under the
// repository's assets/ folder). Code names assets by their path below "assets/".
namespace aktyvy {

// The cat's meow the drag-and-drop template plays when the helper is asked for a hint.
inline constexpr const char* nyavkit = "igry/nyav.mp3";

// Registers the compiled-in resources; call once before the first asset is read. Needed because
// the resources sit in a static library that the linker would otherwise be free to leave out.
void zareiestruvaty();

} // namespace aktyvy

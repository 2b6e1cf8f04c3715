#pragma once
// The assets the start-up spawns or prefetches by address: "loading_screen", "audio_player",
// "vfx_player" and "Shop" (an empty panel root until the shop is built).
namespace vorlash {

void register_startup_templates();

}  // namespace vorlash

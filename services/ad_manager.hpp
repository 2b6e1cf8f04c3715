#pragma once
// The advertisement facade. It only records that the ad service was started: no ad network is
// wired in yet, so every request for an advertisement finds none available.
namespace vorlash {

struct AdManager {
  static inline bool initialized = false;
  static void initialise();
};

}  // namespace vorlash

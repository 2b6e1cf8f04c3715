#pragma once
// The advertisement facade. For now it only records that the ad service was started; the local
// house-ad network, its callbacks and impression records come with the ads issue.
namespace vorlash {

struct AdManager {
  static inline bool initialized = false;
  static void initialise();
};

}  // namespace vorlash

#pragma once
// The controls whose text is navy, which the About text explains as having no effect on the
// calculation, or an incorrect one: written apart from the program's layout.

namespace tarvelo::oracle {

inline constexpr const char* kNavyControls[] = {"CmBxSource",   "CmbBxVariable", "CmBxMinQuant",
                                                "CmBxMaxQuant", "CmBxMinReact",  "CmBxMaxReact",
                                                "ComboBox7",    "ComboBox8"};

}  // namespace tarvelo::oracle

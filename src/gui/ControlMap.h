#pragma once
// The window's controls by their names. A lookup of a given kind is checked: a name that is
// not there, or a control of another kind, is a fault of the program, which stops at once
// with the name rather than go on with a bad pointer.
//
// The controls of a page may be built after the window (when the page is first needed): such a
// name is known as deferred, and looking it up builds its page first, so that whoever asks for
// a control gets it whenever it is built.

#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <string>
#include <unordered_map>

namespace tarvelo::gui {

class ControlMap {
 public:
  void Add(const std::string& name, QWidget* widget) {
    controls_[name] = widget;
    deferred_.erase(name);
  }
  // A control of that page, not built yet; `build` builds the page, adding its controls.
  void Defer(const std::string& name, int page) { deferred_.emplace(name, page); }
  void SetBuilder(std::function<void(int page)> build) { build_ = std::move(build); }

  // The control, built now if its page was not yet; nullptr when there is none of that name.
  QWidget* Find(const std::string& name) const {
    if (QWidget* built = Built(name)) return built;
    const auto it = deferred_.find(name);
    if (it == deferred_.end() || !build_) return nullptr;
    build_(it->second);
    return Built(name);
  }

  // The control if it is built, without building anything.
  QWidget* Built(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
  }

  template <class T>
  T& As(const std::string& name) const {
    auto* control = qobject_cast<T*>(Find(name));
    if (!control)
      qFatal("the window has no control %s of the kind %s", name.c_str(),
             T::staticMetaObject.className());
    return *control;
  }

 private:
  std::unordered_map<std::string, QWidget*> controls_;
  std::unordered_map<std::string, int> deferred_;  // name: its page
  std::function<void(int page)> build_;
};

}  // namespace tarvelo::gui

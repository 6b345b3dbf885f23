#pragma once
// Base of the component classes whose construction ends in AfterConstruction (a form, the grid, the
// data-aware edit, the dataset that reads its options there). A plain `new` of such a class would
// leave it half made, so it does not compile: the error names TMadeByNewComponent, and the class
// is made by NewComponent<T>(owner), MakeComponent<T>() or Application->CreateForm.
#include <cstddef>

#include "platform/rtl/component.h"

class TApplication;

class TMadeByNewComponent {
  private:
    // Reached only through the makers below: they run AfterConstruction once the object is whole.
    static void* operator new(std::size_t size) { return ::operator new(size); }

  public:
    static void operator delete(void* object) noexcept { ::operator delete(object); }

  private:
    template <class T, class... Args>
    friend T* NewComponent(TComponent* owner, Args&&... args);
    template <class T, class... Args>
    friend TObjectPtr<T> MakeComponent(Args&&... args);
    friend class TApplication;
};

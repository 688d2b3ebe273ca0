#pragma once

namespace DunorGame::GlobalComponent {

// The contract between the pool and the components of pooled objects: Init after every take (the object
// is active by then), DeInit after every return (the object is inactive by then).
class IInitable {
  public:
    virtual ~IInitable() = default;
    virtual void Init() = 0;
    virtual void DeInit() = 0;
};

}  // namespace DunorGame::GlobalComponent

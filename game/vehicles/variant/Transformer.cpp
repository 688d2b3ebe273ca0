/*
 * Switches a transforming robot between its initialised and released states. The inited_ flag
 * pairs the two calls: Init acts only while it is down, and DeInit lowers it again.
 */
#include "game/vehicles/variant/Transformer.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"

namespace DunorGame::Mech {

void Transformer::Init(TransformerForm form) {
    // A repeated Init is ignored even with another form: Init(Robot) followed by Init(Car) leaves
    // the form at Robot until DeInit.
    if (inited_) return;
    inited_ = true;
    form_ = form;
    if (engine::GameObject* robot = RobotModel.Get()) robot->SetActive(true);
}

// The robot model and the recorded form are left as they are.
void Transformer::DeInit() {
    StopAllRoutines();
    if (engine::GameObject* model = TransformationModel.Get()) model->SetActive(false);
    if (engine::Collider* collider = TransformationCollider.Get()) collider->SetEnabled(false);
    inited_ = false;
}

void Transformer::Register(engine::TypeRegistry& r) {
    r.Enum<TransformerForm>("DunorGame.Mech.TransformerForm",
                            {{"Robot", TransformerForm::Robot}, {"Car", TransformerForm::Car}});
    r.Type<Transformer>("DunorGame.Mech.Transformer")
        .Base<engine::Behaviour>()
        .Field("RobotModel", &Transformer::RobotModel)
        .Field("TransformationModel", &Transformer::TransformationModel)
        .Field("TransformationCollider", &Transformer::TransformationCollider);
}

}  // namespace DunorGame::Mech

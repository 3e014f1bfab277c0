// libFuzzer entry point for the model container reader. Whatever the bytes,
// the reader must end, stay inside the input and never hand on a model that
// was not read whole.

#include "ModelContainer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kalvoret::MemorySource source(data, size);
    const kalvoret::ModelContainer container = kalvoret::readModelContainer(source);

    const std::size_t models = container.regionModel.size() + container.glandModel.size();
    if (models > size)
        std::abort();
    const bool complete = !container.regionModel.empty() && !container.glandModel.empty();
    if ((container.status == kalvoret::ContainerStatus::Ok) != complete)
        std::abort();
    return 0;
}

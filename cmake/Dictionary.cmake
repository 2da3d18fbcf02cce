# The embedded pronouncing dictionary is added here (see engine/speech).

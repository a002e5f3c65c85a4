# Sources of toolkit/commandbars/persistence.

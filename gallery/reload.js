var events = document.body.getAttribute("data-events");
if (events && window.EventSource) {
  new EventSource(events).addEventListener("change", function () { location.reload(); });
}
